// Subsystem 1 grows here.
