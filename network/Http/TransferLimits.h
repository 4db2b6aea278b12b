#pragma once
// Bounds of one transfer: its times, and how often it may reach the server. NetWork sets none of
// its own: a request made without limits runs for as long as its server keeps the connection
// open, and may go out twice. A bound of 0 is left out.
namespace Http {

struct TransferLimits {
    long connectMs = 0;  // to have the connection, name lookup included
    long totalMs = 0;    // for the whole transfer
    // The transfer ends once fewer than lowSpeedBytes per second have arrived for
    // lowSpeedSeconds in a row; both or neither.
    long lowSpeedBytes = 0;
    long lowSpeedSeconds = 0;
    // At most once: on a new connection of its own. On a kept connection that the server closes
    // before a byte of the answer, libcurl sends the request again on a fresh one by itself; for
    // a request whose effect at the server is more than its answer, that is a second effect.
    bool sendOnce = false;
};

}  // namespace Http
