#pragma once

#include <stdexcept>

namespace frame {

// A lookup query could not run: no shared database, no text for the product, an unknown
// parameter, or the database refused it. what() is a Portuguese text for the user.
class QueryError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

}  // namespace frame
