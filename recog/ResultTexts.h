#pragma once
// The texts of the card, licence and invoice recognitions: UTF-8, one labelled field per line,
// every line ended by a single line feed. Both append to out.
#include <string>

#include "OcrResults.h"

// "key：value\n" for each entry, in the map's order.
void FormatFieldMap(const FieldMap& fields, std::string& out);
// The invoice's fields in a fixed order, then its goods lines.
void FormatInvoice(const InvoiceResult& invoice, std::string& out);
// The label of a recognition kind in dated output names; "" for kinds without one.
std::wstring KindLabelOf(int kind);
