/*
 * Builds request URLs in two ways: from ready text, kept as given, or from a host, a path and an
 * attribute map. For the second kind, Escape joins the parts into text once and percent-escapes
 * each value through libcurl. Until Escape has run on such a URL, ToString gives an empty string.
 * AttribMap wraps a keyed container whose keys stay unique.
 */
#include "Http/Url.h"

#include <curl/curl.h>

namespace Http {

URL::AttribMap::AttribMap() = default;

// When a key is given twice, only its first pair is kept, because insert does not overwrite.
URL::AttribMap::AttribMap(std::initializer_list<value_type> pairs) {
    for (const value_type& pair : pairs) pairs_.insert(pair);
}

std::string& URL::AttribMap::operator[](const std::string& key) { return pairs_[key]; }

// False when the key is already present; the stored value is then left as it was.
bool URL::AttribMap::insert(const value_type& pair) { return pairs_.insert(pair).second; }

URL::AttribMap::const_iterator URL::AttribMap::begin() const { return pairs_.begin(); }
URL::AttribMap::const_iterator URL::AttribMap::end() const { return pairs_.end(); }
std::size_t URL::AttribMap::size() const { return pairs_.size(); }
bool URL::AttribMap::empty() const { return pairs_.empty(); }

// Joins the pairs as key=value with & between them, in the container's own order and without
// escaping; an empty map gives an empty string.
const std::string URL::AttribMap::ToString() const {
    std::string text;
    for (const value_type& pair : pairs_) {
        if (!text.empty()) text += '&';
        text += pair.first;
        text += '=';
        text += pair.second;
    }
    return text;
}

bool URL::AttribMap::operator==(const AttribMap& other) const { return pairs_ == other.pairs_; }

URL::URL() = default;

URL::URL(const std::string& text) : text_(text) {}

URL::URL(const std::string& host, const std::string& path, const AttribMap& attribs)
    : scheme_("http"), host_(host), path_(path), attribs_(attribs) {}

URL::URL(const URL& other) = default;

URL::URL(const URL&& other)
    : scheme_(other.scheme_), host_(other.host_), path_(other.path_), attribs_(other.attribs_),
      text_(other.text_) {}

URL& URL::operator=(const URL& other) = default;

// The built text is compared too, so two URLs with the same parts are unequal when only one of
// them has been escaped.
bool URL::operator==(const URL& other) const {
    return scheme_ == other.scheme_ && host_ == other.host_ && path_ == other.path_ && text_ == other.text_ &&
           attribs_ == other.attribs_;
}

URL::~URL() = default;

const std::string& URL::ToString() const { return text_; }

const URL::AttribMap& URL::GetAttribMap() const { return attribs_; }

void URL::Escape(void* curl) {
    // Text that is already present, whether given or built, is kept, so a second call changes
    // nothing.
    if (!text_.empty()) return;
    text_.reserve(5 * (host_.size() + path_.size()));
    text_ += scheme_;
    text_ += "://";
    text_ += host_;
    text_ += path_;
    text_ += '?';
    for (const AttribMap::value_type& pair : attribs_) {
        char* escaped = curl_easy_escape(static_cast<CURL*>(curl), pair.second.data(),
                                         static_cast<int>(pair.second.size()));
        text_ += pair.first;
        text_ += '=';
        // Out of memory: the pair goes out with an empty value rather than not at all.
        if (escaped) text_ += escaped;
        text_ += '&';
        curl_free(escaped);
    }
    text_.pop_back();  // the "&" after the last pair, or the "?" when there is none
}

}  // namespace Http
