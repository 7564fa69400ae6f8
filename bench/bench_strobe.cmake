# Cost of the strobe's share of one analysis cycle with Google Benchmark.
find_package(benchmark QUIET)
if(benchmark_FOUND)
  add_executable(bench_strobe ${CMAKE_CURRENT_LIST_DIR}/bench_strobe.cpp)
  target_link_libraries(bench_strobe PRIVATE Music orfe_synth benchmark::benchmark)
  target_include_directories(bench_strobe PRIVATE ${CMAKE_SOURCE_DIR}/tests/common)
endif()
