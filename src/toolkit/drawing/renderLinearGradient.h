#pragma once

#include "toolkit/drawing/AggColour.h"

#include <agg_array.h>
#include <agg_color_rgba.h>
#include <agg_renderer_scanline.h>
#include <agg_span_allocator.h>
#include <agg_span_gradient.h>
#include <agg_span_interpolator_linear.h>
#include <agg_trans_affine.h>

// Renders what the rasterizer holds with a linear ramp from one colour to the other along the
// x axis of the ramp's space, 0 to 100; toRamp (a copy: the interpolator holds it by
// reference) maps device pixels into that space. The ramp is built by our own formula: AGG's
// gradient rounds and would reach the end colour too early.
template <class BaseRenderer, class Rasterizer, class Scanline>
void renderLinearGradient(BaseRenderer& base, Rasterizer& rasterizer, Scanline& scanline, const agg::rgba8& from,
                          const agg::rgba8& to, agg::trans_affine toRamp)
{
    agg::pod_auto_array<agg::rgba8, 256> colours;
    fillColourRamp(&colours[0], from, to);
    using Interpolator = agg::span_interpolator_linear<>;
    using Gradient =
        agg::span_gradient<agg::rgba8, Interpolator, agg::gradient_x, agg::pod_auto_array<agg::rgba8, 256>>;
    Interpolator interpolator(toRamp);
    agg::gradient_x function;
    Gradient span(interpolator, function, colours, 0, 100);
    agg::span_allocator<agg::rgba8> allocator;
    agg::renderer_scanline_aa<BaseRenderer, agg::span_allocator<agg::rgba8>, Gradient> renderer(base, allocator,
                                                                                                 span);
    agg::render_scanlines(rasterizer, scanline, renderer);
}
