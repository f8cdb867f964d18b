# The reader and writer under the fuzzer; the fuzz build instruments every library.
quentaro_fuzzer(fuzz_alert_file
  SOURCES fuzz_alert_file.cpp
  LIBS quentaro_store quentaro_textform)

quentaro_seed_maker(fuzz_alert_file
  SOURCES make_seeds_fuzz_alert_file.cpp
  LIBS quentaro_sample_builder)
