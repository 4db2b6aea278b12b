#pragma once
// The header of the last release, for a test program built as that release's callers were.
//
// Bounds of one transfer. NetWork sets none of its own: a request made without limits runs for
// as long as its server keeps the connection open. A bound of 0 is left out.
namespace Http {

struct TransferLimits {
    long connectMs = 0;  // to have the connection, name lookup included
    long totalMs = 0;    // for the whole transfer
    // The transfer ends once fewer than lowSpeedBytes per second have arrived for
    // lowSpeedSeconds in a row; both or neither.
    long lowSpeedBytes = 0;
    long lowSpeedSeconds = 0;
};

}  // namespace Http
