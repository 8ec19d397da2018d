# The front ends reach the engine only through app::engine_host: no source of
# ui/ or cli/ includes the process-wide records (core/globals.h) or the
# engine's shared state (engine/engine_state.h). Their tests and benchmarks,
# which set up and inspect those records, are not held to it.
#
# Configure time: include() this file and call vnt_check_layer_includes().
# Script mode (the rule's own test): cmake -DVNT_LAYER_ROOT=<tree> -P LayerRule.cmake

function(vnt_check_layer_includes root)
  set(broken "")
  foreach(front_end ui cli)
    file(GLOB_RECURSE sources ${root}/${front_end}/*.cpp ${root}/${front_end}/*.h)
    foreach(source IN LISTS sources)
      file(RELATIVE_PATH relative ${root} ${source})
      if(relative MATCHES "/(tests|bench)/")
        continue()
      endif()
      file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](core/globals\\.h|engine/engine_state\\.h)[\">]")
      if(includes)
        list(APPEND broken "${relative}")
      endif()
    endforeach()
  endforeach()
  if(broken)
    list(JOIN broken "\n  " listed)
    message(FATAL_ERROR "ui/ and cli/ reach the engine through app::engine_host only; "
                        "these include core/globals.h or engine/engine_state.h:\n  ${listed}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED VNT_LAYER_ROOT)
  vnt_check_layer_includes(${VNT_LAYER_ROOT})
endif()
