// The print-engine library's interfaces; their small implementations live beside them.
