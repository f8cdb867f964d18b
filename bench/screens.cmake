# bench_alert_list: the alert list over 50,000 definitions: one action (the item list rebuilt and
# its first page drawn) and one cursor step, and the heap from one rebuild to the next.
quentaro_bench(bench_alert_list
  SOURCES screens/alert_list.cpp
  LIBS quentaro_screens quentaro_sample_builder quentaro_toolkit_testing)
add_dependencies(bench_alert_list quentaro_data)
