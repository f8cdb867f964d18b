target_sources(quentaro_toolkit PRIVATE
  toolkit.cpp
)
