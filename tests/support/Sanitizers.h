// Whether this test program is built with the address sanitizer, whose tree draws with
// Mesa's softpipe: a few tests that draw very large levels run only in the plain tree.
#pragma once

namespace Vellmarch::Test
{
#if defined(__SANITIZE_ADDRESS__)
  inline constexpr bool UnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  inline constexpr bool UnderAddressSanitizer = true;
#else
  inline constexpr bool UnderAddressSanitizer = false;
#endif
#else
  inline constexpr bool UnderAddressSanitizer = false;
#endif
}
