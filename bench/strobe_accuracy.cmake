# The strobe's accuracy report: steady tones a fraction of a cent off their
# note, the strobe's reading against the truth.
#   ./build/bench/orfe-strobe-accuracy
add_executable(orfe-strobe-accuracy ${CMAKE_CURRENT_LIST_DIR}/strobe_accuracy.cpp
                                    ${CMAKE_CURRENT_LIST_DIR}/ReportStats.h)
target_link_libraries(orfe-strobe-accuracy PRIVATE orfe_analyzer orfe_synth)
