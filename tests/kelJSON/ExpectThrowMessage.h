// Checks that an expression throws the given error type with exactly the given message.
#pragma once

#include <gtest/gtest.h>

#include <string>

// Evaluates the expression once and casts it to void, so a discarded result such as a bool draws
// no warning. If nothing is thrown, the test fails and shows the expected message. If an ErrorType
// is thrown, its what() text must equal the message exactly; both sides are turned into
// std::string, so a literal or a string may be passed. An exception of any other type is not
// caught here. The do-while(false) wrapper makes the macro one statement that takes a trailing
// semicolon.
#define EXPECT_THROW_MESSAGE(expression, ErrorType, message)                                                 \
  do                                                                                                         \
  {                                                                                                          \
    try                                                                                                      \
    {                                                                                                        \
      static_cast<void>(expression);                                                                         \
      ADD_FAILURE() << "no exception, expected: " << (message);                                              \
    }                                                                                                        \
    catch (const ErrorType& error)                                                                           \
    {                                                                                                        \
      EXPECT_EQ(std::string(error.what()), std::string(message));                                            \
    }                                                                                                        \
  } while (false)
