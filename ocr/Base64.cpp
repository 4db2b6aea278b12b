/*
 * Encodes bytes as standard Base64 with '=' padding, turning each three input bytes into four
 * characters.
 */
#include "OcrApiClient.h"

const std::string g_base64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64Encode(const unsigned char* data, size_t length) {
    // The text is pre-filled with '=', so the padding of a short last group is already in place; a
    // length of zero gives an empty string.
    std::string text((length + 2) / 3 * 4, '=');
    const char* alphabet = g_base64Alphabet.data();
    char* out = &text[0];
    size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        const unsigned group = (unsigned(data[i]) << 16) | (unsigned(data[i + 1]) << 8) | data[i + 2];
        *out++ = alphabet[group >> 18];
        *out++ = alphabet[(group >> 12) & 63];
        *out++ = alphabet[(group >> 6) & 63];
        *out++ = alphabet[group & 63];
    }
    // When one or two bytes are left, two or three characters are written. For example, 0x4D alone
    // gives the group 0x4D0000, which yields the indices 19 and 16, so the result is "TQ==".
    if (i < length) {
        const bool two = i + 1 < length;
        const unsigned group = (unsigned(data[i]) << 16) | (two ? unsigned(data[i + 1]) << 8 : 0u);
        *out++ = alphabet[group >> 18];
        *out++ = alphabet[(group >> 12) & 63];
        if (two) *out = alphabet[(group >> 6) & 63];
    }
    return text;
}
