#pragma once
// What to fetch and for whom. A request owns its user data: the record is released when the
// request is destroyed by freeing its storage with the global operator delete, without running
// any destructor of it.
#include <vector>

#include "UploadedData.h"
#include "Url.h"

namespace Http {

class NETWORK_API Request {
public:
    enum TYPE {
        GET = 0,
        POST = 1,  // multipart form
    };

    Request(const URL& url, void* userData);
    Request(const URL& url, const std::vector<UploadedData>& parts, void* userData);
    // A request owns its user data; a copy would release it a second time.
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;
    Request& operator=(Request&&) = delete;
    // Moves the parts, copies the URL and takes the user data (the source's becomes null).
    Request(Request&& other);
    ~Request();

    bool operator==(const Request& other) const;

    const URL& Url() const;
    URL& Url();
    void Url(const URL& url);
    // True from construction until the worker starts the transfer.
    bool Unhandled() const;
    void Unhandled(bool pending);
    void* UserData() const;
    // Stores the pointer; the previous record is not released.
    void UserData(void* userData);
    const std::vector<UploadedData>& Uploadeddatas() const;
    std::vector<UploadedData>& Uploadeddatas();
    TYPE Type() const;
    void Type(TYPE type);

private:
    URL url_;
    bool pending_;
    void* userData_;
    std::vector<UploadedData> parts_;
    TYPE type_;
};

}  // namespace Http
