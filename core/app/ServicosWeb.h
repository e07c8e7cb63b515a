#pragma once
#include <functional>

// What the program's core calls in the web interface.
struct TServicosWeb {
    std::function<void()> IniciaServidorWeb;
};
