# Everything here comes from Debian packages (scripts/install-deps.sh installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

set(wxWidgets_CONFIG_OPTIONS --toolkit=gtk3 --unicode=yes --version=3.2)
find_package(wxWidgets 3.2 REQUIRED COMPONENTS webview gl aui html xrc propgrid adv core xml net base)

# Split wx into the base part and the GUI part, so non-GUI areas link wxBase only.
add_library(tb_wx_base INTERFACE)
add_library(tb_wx_gui INTERFACE)
set(_wx_defs ${wxWidgets_DEFINITIONS})
target_compile_definitions(tb_wx_base INTERFACE ${_wx_defs})
target_include_directories(tb_wx_base SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_options(tb_wx_base INTERFACE ${wxWidgets_CXX_FLAGS})
execute_process(COMMAND wx-config --toolkit=gtk3 --unicode=yes --version=3.2 --libs base,xml,net
  OUTPUT_VARIABLE _wx_base_libs OUTPUT_STRIP_TRAILING_WHITESPACE)
separate_arguments(_wx_base_libs UNIX_COMMAND "${_wx_base_libs}")
target_link_libraries(tb_wx_base INTERFACE ${_wx_base_libs})
target_link_libraries(tb_wx_gui INTERFACE tb_wx_base ${wxWidgets_LIBRARIES})

pkg_check_modules(WXSQLITE3 REQUIRED IMPORTED_TARGET wxsqlite3-3.2)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(LIBAGG REQUIRED IMPORTED_TARGET libagg)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FTGL REQUIRED IMPORTED_TARGET ftgl)
pkg_check_modules(PORTAUDIOCPP REQUIRED IMPORTED_TARGET portaudiocpp)
pkg_check_modules(LIBCURL REQUIRED IMPORTED_TARGET libcurl)
find_package(OpenGL REQUIRED)
find_package(GLUT REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(Boost 1.74 REQUIRED)
# The MSQ reader checks a document as it streams, without building its tree.
find_package(EXPAT REQUIRED)
find_package(X11 REQUIRED)
find_library(GLE_LIBRARY gle REQUIRED)

if(TUNEBENCH_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(TUNEBENCH_BUILD_BENCH)
  find_package(benchmark QUIET)
endif()
