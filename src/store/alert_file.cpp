// The alert definition file reader and writer.
