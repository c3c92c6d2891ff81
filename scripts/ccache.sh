# Sourced by the build scripts: compiles through ccache where it is installed,
# so that a build of sources already compiled with the same flags (another
# clone, the next run of the test command, a branch switched back) takes what
# the cache kept instead of compiling again.  Paths below the clone are
# hashed relative to it, so clones in other folders share the cache.
ccache_opcoes=()
if command -v ccache >/dev/null 2>&1; then
  ccache_opcoes=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(pwd)}"
  # the precompiled headers are cached too
  export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
  export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-10G}"
  # A miss (every file of a first build) costs no more than the compilation:
  # the list of headers is taken from the compiler's own dependency file
  # instead of running the preprocessor once more over the file and the
  # whole of the Qt headers the precompiled header stands for.
  export CCACHE_DEPEND="${CCACHE_DEPEND:-true}"
fi
