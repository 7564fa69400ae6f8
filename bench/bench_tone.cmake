# Cost of the reference tone's share of one JACK period, with Google Benchmark.
find_package(benchmark QUIET)
if(benchmark_FOUND)
  add_executable(bench_tone ${CMAKE_CURRENT_LIST_DIR}/bench_tone.cpp)
  target_link_libraries(bench_tone PRIVATE Music benchmark::benchmark)
  target_include_directories(bench_tone PRIVATE ${CMAKE_SOURCE_DIR}/tests/common)
endif()
