# ccache, set up so that every checkout on the machine shares its results: paths inside the checkout are
# made relative, and the working directory is no part of the key.

find_program(QUORIN_CCACHE ccache)
if(QUORIN_CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env
        "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}"
        CCACHE_NOHASHDIR=1
        CCACHE_DEPEND=1
        CCACHE_MAXSIZE=20G
        CCACHE_PCH_EXTSUM=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,locale
        "${QUORIN_CCACHE}")
endif()
