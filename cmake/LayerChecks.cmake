# The layer rule, checked when the project is configured: a file compiled as the core is compiled
# (its include roots, and no Qt) builds with the core's own headers and not with a Qt header or a
# header of the windows.
set(quelmaro_core_roots "")
foreach(layer document analysis output transfer)
    get_target_property(roots quelmaro_${layer} INTERFACE_INCLUDE_DIRECTORIES)
    list(APPEND quelmaro_core_roots ${roots})
endforeach()

foreach(check core qt ui)
    try_compile(quelmaro_core_builds_with_${check} ${PROJECT_BINARY_DIR}/layer-checks/${check}
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/layer-checks/core_includes_${check}.cpp
        CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${quelmaro_core_roots}"
        CXX_STANDARD 20
        NO_CACHE
        OUTPUT_VARIABLE quelmaro_layer_check_output)
endforeach()
if(NOT quelmaro_core_builds_with_core)
    message(FATAL_ERROR "Layer check: a core file with the core's include roots does not build:\n"
        "${quelmaro_layer_check_output}")
endif()
foreach(check qt ui)
    if(quelmaro_core_builds_with_${check})
        message(FATAL_ERROR "Layer check: a core file that includes a ${check} header builds")
    endif()
endforeach()
