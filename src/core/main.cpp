// The entry point: runs the game and reports what escapes it.
#include "core/Game.h"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>

int main(int, char**)
{
  try
  {
    auto game = std::make_unique<Vellmarch::Game>();
    game->Init();
    game->Run();
  }
  catch (const std::exception& error)
  {
    std::cout << "Exception: " << error.what() << std::endl;
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
