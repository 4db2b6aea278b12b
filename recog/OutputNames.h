#pragma once
// Names of the output file in the save folder.
#include <windows.h>

#include <string>

// By output type: 0 ".txt" (".docx" for a picture-to-document run, kind 1), 1 ".doc",
// 2 ".docx", anything else no extension.
std::wstring OutputExtension(int outType, int kind);
// Whether the path ends in one of those extensions, in any case: a file of a kind this program
// writes.
bool HasOutputExtension(const std::wstring& path);
// saveDir\<input's name up to its last "."><extension>, with "(1)", "(2)", ... before the
// extension while a file or folder of that name exists.
std::wstring NamedOutputPath(const std::wstring& saveDir, const std::wstring& input, const std::wstring& extension);
// "\<label><year>年<MM>月<DD>日<hh>点<mm>分<ss>秒<extension>", to be put after the save folder.
std::wstring DatedOutputName(const std::wstring& label, const SYSTEMTIME& time, const std::wstring& extension);
