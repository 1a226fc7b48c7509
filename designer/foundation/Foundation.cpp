// The designer's foundation: model objects and process-wide services.
