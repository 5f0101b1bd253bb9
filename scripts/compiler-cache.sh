# Sourced by the build scripts. A compiler cache that holds nothing yet cannot give a hit, and
# looking one up preprocesses every source a second time: a build from nothing took a fifth
# longer for it. So an empty cache takes each object's headers from the compiler's own list
# instead (depend mode), and hashes each header once for the whole build (the precompiled ones
# are some 200 MB each). Once the cache holds something, lookups go the usual way again, which
# finds another clone's objects too; those kept in depend mode it does not find (their key holds
# the precompiled header, which differs per clone), so the next clone builds cold once more.
# TUNEBENCH_CACHE_COLD=1 tells the builds that nothing can come from the cache: no compiler
# cache, or an empty one.
export TUNEBENCH_CACHE_COLD=1
if command -v ccache > /dev/null 2>&1; then
  cached="$(ccache --print-stats 2> /dev/null | awk '$1 == "files_in_cache" { print $2 }')"
  if [ "$cached" = "0" ]; then
    if [ -z "${CCACHE_DEPEND+set}" ]; then
      export CCACHE_DEPEND=1 CCACHE_INODECACHE=1
      echo "== the compiler cache is empty: this build fills it without looking anything up"
    fi
  else
    # A cache that holds something, or one that does not say.
    TUNEBENCH_CACHE_COLD=0
  fi
  unset cached
fi
