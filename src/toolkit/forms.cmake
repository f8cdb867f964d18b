target_sources(quentaro_toolkit PRIVATE
)
