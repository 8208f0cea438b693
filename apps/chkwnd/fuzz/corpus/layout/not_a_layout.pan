nothing
