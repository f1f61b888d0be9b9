# The web build, with Debian's emscripten: nothing is fetched, none of emscripten's ports.
# The platform throws to end the program and sleeps in Delay and the key waits: C++
# exceptions and Asyncify keep that shape in the page.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Instructions every current browser has: 16-bit sign extension, which the creatures'
# fields use everywhere, memory.copy and memory.fill for memcpy and memset, and 128-bit
# vectors, in which the probes' generator states are made four at a time.
add_compile_options(-msign-ext -mbulk-memory -msimd128)
add_link_options(-msign-ext -mbulk-memory -msimd128)

# nlohmann-json and CLI11 are header-only: their folders alone, without the rest of the
# host's headers.
set(WEB_INCLUDE "${CMAKE_BINARY_DIR}/host-include")
file(MAKE_DIRECTORY "${WEB_INCLUDE}")
foreach(name IN ITEMS nlohmann_json CLI11)
  add_library(${name} INTERFACE)
  target_include_directories(${name} SYSTEM INTERFACE "${WEB_INCLUDE}")
  add_library(${name}::${name} ALIAS ${name})
endforeach()
file(CREATE_LINK /usr/include/nlohmann "${WEB_INCLUDE}/nlohmann" SYMBOLIC)
file(CREATE_LINK /usr/include/CLI "${WEB_INCLUDE}/CLI" SYMBOLIC)

add_subdirectory(gfx)
add_subdirectory(sim)
add_subdirectory(shell)
add_subdirectory(port)

# The driver file comes from the native build, which writes it with its own tool.
set(ZOTLINGS_NATIVE_DRIVE_C "${CMAKE_SOURCE_DIR}/build/drive_c" CACHE PATH
    "The drive_c folder of a native build, with rux/SVGA256.BGI")
if(NOT EXISTS "${ZOTLINGS_NATIVE_DRIVE_C}/rux/SVGA256.BGI")
  message(FATAL_ERROR "${ZOTLINGS_NATIVE_DRIVE_C}/rux/SVGA256.BGI is missing: build natively first (scripts/build.sh)")
endif()

set(SITE "${CMAKE_BINARY_DIR}/site")
add_executable(zotlings_web shell/web_main.cpp)
target_link_libraries(zotlings_web PRIVATE zot_shell zot_port_run)
set_target_properties(zotlings_web PROPERTIES OUTPUT_NAME zotlings RUNTIME_OUTPUT_DIRECTORY "${SITE}")
target_link_options(zotlings_web PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH -sINITIAL_MEMORY=33554432
  -sEXPORTED_FUNCTIONS=_main,_zotlings_dump,_zotlings_frames_begun,_zotlings_ask_to_save_state,_zotlings_replay,_zotlings_go_to,_zotlings_ask_history
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  "--embed-file=${ZOTLINGS_NATIVE_DRIVE_C}@/drive_c")
foreach(page_file IN ITEMS index.html page.js page.css)
  configure_file("${CMAKE_SOURCE_DIR}/port/displays/web/${page_file}" "${SITE}/${page_file}" COPYONLY)
endforeach()
