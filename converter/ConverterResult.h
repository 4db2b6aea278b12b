#pragma once

// The converter's exit codes.
enum ConverterResult {
    kConverted = 0,
    kUsageError = 1,
    kWriteFailed = 2,
    kNotAppendable = 3,  // the existing document was not made by this program
};
