#pragma once

#include <string>
#include <string_view>

#include "runtime/Value.h"

/// The text scrambler, the account password and digests. The key words are settings, shared with the server
/// and the packer.
namespace quorin::Util {

/// The key word of requests while there is no session id.
std::string defKey();
/// The shift that a key word or session id stands for.
int sidtoint(std::string_view sid);
std::string encodeContent(std::string_view data, int n);
std::string decodeContent(std::string_view data, int n);

/// The scrambler with the key word of stored tables.
std::string encodeJson(std::string_view str);
std::string decodeJson(std::string_view str);
/// `encodeJson` of a table's JSON text, written so that every character survives the trip.
std::string encodeTable(const Value& table);

/// The account's password, which also opens its database. It follows from the user name alone, so it
/// protects nothing, and it must never change.
std::string getPWKey(std::string_view un);

/// 32 lower-case hexadecimal digits. `md5Obj` digests the value's AMF3 form.
std::string md5(std::string_view str);
std::string md5Obj(const Value& obj);
std::string md5Binary(const Bytes& ba);

}  // namespace quorin::Util
