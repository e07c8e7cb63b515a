#pragma once
#include <functional>

// What a benchmark program does once its Qt application exists and before
// the runs; the function it answers (if any) runs after them.
using PreparoBench = std::function<std::function<void()>()>;

// A program declares one at file scope: `const RegistroPreparoBench preparo([] { ...; return nullptr; });`
struct RegistroPreparoBench {
    explicit RegistroPreparoBench(PreparoBench preparo);
};
