#pragma once
// The address of one request: a whole address text, or scheme, host, path and query pairs from
// which the worker builds the text (values escaped) just before the transfer starts.
#include <initializer_list>
#include <map>
#include <string>
#include <utility>

#include "NetWorkExport.h"

namespace Http {

class NETWORK_API URL {
public:
    // Query pairs ordered by key, keys compared as unsigned bytes ("B" before "a"); each key
    // once. This order is the order of the pairs in the query text.
    class NETWORK_API AttribMap {
    public:
        using value_type = std::pair<const std::string, std::string>;
        using const_iterator = std::map<std::string, std::string>::const_iterator;

        AttribMap();
        // A key listed twice keeps its first value.
        AttribMap(std::initializer_list<value_type> pairs);

        // The value of the key, inserted empty when missing.
        std::string& operator[](const std::string& key);
        // Adds the pair unless its key is present; true when it was added.
        bool insert(const value_type& pair);

        const_iterator begin() const;
        const_iterator end() const;
        std::size_t size() const;
        bool empty() const;

        // key=value pairs joined by "&", nothing escaped; "" for an empty map.
        const std::string ToString() const;

        bool operator==(const AttribMap& other) const;

    private:
        std::map<std::string, std::string> pairs_;
    };

    URL();
    // A whole address, sent exactly as given.
    URL(const std::string& text);
    // "http://" + host + path + "?" + query; one of host and path carries the slash.
    URL(const std::string& host, const std::string& path, const AttribMap& attribs);
    URL(const URL& other);
    URL(const URL&& other);
    URL& operator=(const URL& other);
    bool operator==(const URL& other) const;
    virtual ~URL();

    // The whole address; "" for an address made of parts that has not been built yet.
    const std::string& ToString() const;
    const AttribMap& GetAttribMap() const;
    // Builds the text from the parts, escaping each value with curl_easy_escape on the given
    // easy handle; does nothing when the text is already set.
    void Escape(void* curl);

private:
    std::string scheme_;
    std::string host_;
    std::string path_;
    AttribMap attribs_;
    std::string text_;
};

}  // namespace Http
