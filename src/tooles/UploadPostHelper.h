#pragma once

#include <string>
#include <string_view>

#include "runtime/Value.h"

/// The form in which a file travels to the upload server.
namespace quorin::UploadPostHelper {

/// What separates the parts of a form: 32 letters, drawn once for the run.
const std::string& getBoundary();
/// A form with the texts of `parameters`, which gains `Filename`, and the file.
std::string getPostData(std::string_view fileName, std::string_view byteArray,
                        std::string_view uploadDataFieldName = "filedata",
                        const Value& parameters = Value::record());

}  // namespace quorin::UploadPostHelper
