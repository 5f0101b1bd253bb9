/*
 * Defines the event type and a copy constructor that clones the text, so copies share no string
 * buffer.
 */
#include "tuning/aim/AIMDetectorEvent.h"

wxDEFINE_EVENT(wxEVT_AIM_DETECTOR, AIMDetectorEvent);
wxIMPLEMENT_DYNAMIC_CLASS(AIMDetectorEvent, wxEvent);

AIMDetectorEvent::AIMDetectorEvent(int id) : wxEvent(id, wxEVT_AIM_DETECTOR) {}

AIMDetectorEvent::AIMDetectorEvent(const AIMDetectorEvent& other) : wxEvent(other), m_text(other.m_text.Clone()) {}
