# Loading and saving a large alert definition file against a plain copy of its bytes.
quentaro_bench(bench_alert_file
  SOURCES bench_alert_file.cpp
  LIBS quentaro_store quentaro_sample_builder)
