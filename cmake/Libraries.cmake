# Third-party libraries, all from the system (scripts/setup installs them). Those that are only headers
# in the standard place need no entry: RapidJSON, utfcpp, Asio and CLI11.

find_package(PkgConfig REQUIRED)

# Makes the target PkgConfig::<name> out of one or more pkg-config packages.
macro(quorin_package name)
    pkg_check_modules(${name} REQUIRED QUIET IMPORTED_TARGET GLOBAL ${ARGN})
endmacro()

quorin_package(fmt fmt)
quorin_package(codecs pugixml libzip zlib liblzma libcrypto)
quorin_package(graphics sdl2 x11 glesv2 egl freetype2 fontconfig cairo spng libturbojpeg zxing)
quorin_package(media libavformat libavcodec libavutil libswresample libswscale)
quorin_package(outside sqlcipher libcurl openssl libsodium zlib)
quorin_package(httplib cpp-httplib)
quorin_package(microhttpd libmicrohttpd)
quorin_package(benchmark benchmark lua5.4)

add_library(runtime_libraries INTERFACE)
target_link_libraries(runtime_libraries INTERFACE PkgConfig::codecs)

add_library(platform_libraries INTERFACE)
target_link_libraries(platform_libraries INTERFACE
    PkgConfig::graphics PkgConfig::media PkgConfig::outside ${CMAKE_DL_LIBS})
