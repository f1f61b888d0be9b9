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
# The simulation's hot loops cross files, as in the native build: link-time optimisation.
add_compile_options(-flto)
add_link_options(-flto)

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
add_subdirectory(common)
add_subdirectory(sim)
add_subdirectory(shell)
add_subdirectory(port)

# The driver file comes from the native build, which writes it with its own tool.
set(ZOTLINGS_NATIVE_DRIVE_C "${CMAKE_SOURCE_DIR}/build/drive_c" CACHE PATH
    "The drive_c folder of a native build, with rux/SVGA256.BGI")
if(NOT EXISTS "${ZOTLINGS_NATIVE_DRIVE_C}/rux/SVGA256.BGI")
  message(FATAL_ERROR "${ZOTLINGS_NATIVE_DRIVE_C}/rux/SVGA256.BGI is missing: build natively first (scripts/build.sh)")
endif()

# The code that reads and writes texts (the command line, states, dumps) runs at the start
# or when the user asks, never inside a frame: made small rather than fast. With the
# options library's and the JSON library's code it holds, it is a large part of the page.
set_source_files_properties(
  port/run/options.cpp port/text/command_line.cpp port/states/state_text.cpp
  port/outputs/json_text.cpp port/outputs/dump.cpp common/json_fields.cpp common/rule_settings_json.cpp
  shell/program_variables.cpp
  TARGET_DIRECTORY zot_port_run zot_port_text zot_port_states zot_port_outputs zot_json_fields
                   zot_shell
  PROPERTIES COMPILE_OPTIONS -Oz)

# Asyncify rewrites only the functions that can be on the stack while the page waits: the
# path from main through the session and the program to the platform's Delay, ReadKey and
# KeyPressed, their devices, and the page's display, whose Poll, WaitForKey and Pause
# wait. Left to itself, it takes every indirect call for a possible wait and rewrites
# nearly everything, the options and JSON libraries too, which makes the page two thirds
# larger. Each function named here is marked ZOT_WAIT_PATH (gfx/wait_path.h), which keeps it
# out of line in the page, so that the optimiser cannot take its name away; the link fails
# when a name or pattern here matches no function (check_wait_path.sh). A function that the
# optimiser inlines into a listed one needs no entry (GameCycle, RunFrame, Tick, Delay). The
# checked page below stops, with the function in its stack, at a wait reached through a
# function that is not listed.
set(WAIT_PATH
  # Where the page starts the program, and the trampolines through which a call inside a
  # try block or with objects to destroy goes out to JavaScript and back in.
  "main"
  "dynCall_*"
  # The session runs the program on the display, which calls it through std::function.
  "zot::Session::Run()"
  "zot::DisplayBackend::Run(std::__2::function<int ()> const&)"
  # (whichever of Session::Run's lambdas it is)
  "std::__2::__function::__func<zot::Session::Run()::$_*, std::__2::allocator<zot::Session::Run()::$_*>, int ()>::operator()()"
  # The program, down to the platform's calls that wait.
  "zot::RunProgram()"
  "zot::ResumeProgram()"
  "zot::ShowTitleScreen()"
  "zot::RunWorld()"
  "zot::KeyPressed()"
  "zot::ReadKey()"
  # The session as the platform's clock and key source, reached through those interfaces,
  # and at a frame's start, where the world may wait at a frame gone to in the history: the
  # history's navigation waits through the session, its NavigationHost. The thunks through
  # which the session's interfaces call it, those the program keeps.
  "zot::Session::Sleep(unsigned short)"
  "zot::Session::Poll()"
  "zot::Session::AwaitKeys()"
  "zot::Session::WaitForKeyInDisplay()"
  "zot::Session::FrameBegins()"
  "zot::HistoryNavigation::WaitAtFrameGoneTo()"
  "zot::Session::PollDisplay()"
  "zot::Session::WaitForUser()"
  "non-virtual thunk to zot::Session::*"
  # The page's display, which waits.
  "zot::(anonymous namespace)::WebDisplay::Poll()"
  "zot::(anonymous namespace)::WebDisplay::WaitForKey()"
  "zot::(anonymous namespace)::WebDisplay::Pause(unsigned short)")
list(JOIN WAIT_PATH "\n" wait_path_text)
set(WAIT_PATH_FILE "${CMAKE_BINARY_DIR}/asyncify-wait-path.txt")
file(CONFIGURE OUTPUT "${WAIT_PATH_FILE}" CONTENT "${wait_path_text}\n" @ONLY)

# The page's table of the PC's named keys is written from the program's own by a tool
# built here and run by Node.js, which emscripten's toolchain names the emulator of its
# programs.
add_executable(make_key_table tools/make_key_table.cpp)
target_link_libraries(make_key_table PRIVATE zot_gfx)
target_link_options(make_key_table PRIVATE -sNODERAWFS -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0)

# The timeline's colours and labels, from the program's own, the same way.
add_executable(make_timeline_colours tools/make_timeline_colours.cpp)
target_include_directories(make_timeline_colours PRIVATE "${CMAKE_SOURCE_DIR}")
target_link_options(make_timeline_colours PRIVATE -sNODERAWFS -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0)

# The limits of a state file and the reasons it is refused, from the program's own.
add_executable(make_state_limits tools/make_state_limits.cpp)
target_include_directories(make_state_limits PRIVATE "${CMAKE_SOURCE_DIR}")
target_link_options(make_state_limits PRIVATE -sNODERAWFS -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0)

# A page: the program and the page's files, in FOLDER.
function(add_page target folder)
  add_executable(${target} shell/web_main.cpp)
  target_link_libraries(${target} PRIVATE zot_shell zot_port_run)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME zotlings RUNTIME_OUTPUT_DIRECTORY "${folder}" LINK_DEPENDS "${WAIT_PATH_FILE}"
    RULE_LAUNCH_LINK "${CMAKE_SOURCE_DIR}/port/displays/web/check_wait_path.sh")
  target_link_options(${target} PRIVATE
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 "-sASYNCIFY_ONLY=@${WAIT_PATH_FILE}"
    -sALLOW_MEMORY_GROWTH -sINITIAL_MEMORY=33554432
    -sEXPORTED_FUNCTIONS=_main,_zotlings_dump,_zotlings_lineage,_zotlings_frames_begun,_zotlings_ask_to_save_state,_zotlings_replay,_zotlings_go_to,_zotlings_ask_history,_zotlings_set_rule,_zotlings_rules,_zotlings_inspector_ask,_zotlings_inspect,_zotlings_replay_size_fault,_malloc,_free
    -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
    "--embed-file=${ZOTLINGS_NATIVE_DRIVE_C}@/drive_c")
  foreach(page_file IN ITEMS index.html page.js state_png.js page.css rules_form.js rules_form.css inspector.js inspector.css)
    configure_file("${CMAKE_SOURCE_DIR}/port/displays/web/${page_file}" "${folder}/${page_file}" COPYONLY)
  endforeach()
  add_custom_command(
    OUTPUT "${folder}/dos_keys.js"
    COMMAND make_key_table "${folder}/dos_keys.js"
    DEPENDS make_key_table
    COMMENT "Writing the page's table of keys")
  add_custom_command(
    OUTPUT "${folder}/timeline_colours.js"
    COMMAND make_timeline_colours "${folder}/timeline_colours.js"
    DEPENDS make_timeline_colours
    COMMENT "Writing the page's timeline colours")
  add_custom_command(
    OUTPUT "${folder}/state_limits.js"
    COMMAND make_state_limits "${folder}/state_limits.js"
    DEPENDS make_state_limits
    COMMENT "Writing the page's limits of a state file")
  add_custom_target(${target}_keys
    DEPENDS "${folder}/dos_keys.js" "${folder}/timeline_colours.js" "${folder}/state_limits.js")
  add_dependencies(${target} ${target}_keys)
endfunction()

add_page(zotlings_web "${CMAKE_BINARY_DIR}/site")
# The same page with emscripten's assertions, for the tests only: after every call in a
# function Asyncify left alone, they check that no wait began below it.
add_page(zotlings_web_checked "${CMAKE_BINARY_DIR}/site-checked")
target_link_options(zotlings_web_checked PRIVATE -sASSERTIONS=1)
