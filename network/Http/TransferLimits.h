#pragma once
// Bounds of one transfer. NetWork sets none of its own: a request made without limits runs for
// as long as its server keeps the connection open, and may go out twice (Router::GetOnce sends
// one at most once). A bound of 0 is left out.
//
// Programs built against an earlier NetWork hand over a struct of exactly these four fields, and
// the library reads as many bytes as its own header says: an option of a request is a call or a
// type of its own, never a field added here.
namespace Http {

struct TransferLimits {
    long connectMs = 0;  // to have the connection, name lookup included
    long totalMs = 0;    // for the whole transfer
    // The transfer ends once fewer than lowSpeedBytes per second have arrived for
    // lowSpeedSeconds in a row; both or neither.
    long lowSpeedBytes = 0;
    long lowSpeedSeconds = 0;
};

static_assert(sizeof(TransferLimits) == 4 * sizeof(long), "TransferLimits: the four bounds only");

}  // namespace Http
