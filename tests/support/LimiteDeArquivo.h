#pragma once
#include <csignal>
#include <sys/resource.h>

// A disk that fills up: for the scope's life, writes past Bytes into any file
// of the process fail (EFBIG), as they do for root too.
class LimiteDeArquivo {
public:
    explicit LimiteDeArquivo(rlim_t Bytes)
    {
        getrlimit(RLIMIT_FSIZE, &anterior_);
        sinal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit novo = anterior_;
        novo.rlim_cur = Bytes;
        setrlimit(RLIMIT_FSIZE, &novo);
    }
    ~LimiteDeArquivo()
    {
        setrlimit(RLIMIT_FSIZE, &anterior_);
        std::signal(SIGXFSZ, sinal_);
    }
    LimiteDeArquivo(const LimiteDeArquivo&) = delete;
    LimiteDeArquivo& operator=(const LimiteDeArquivo&) = delete;

private:
    rlimit anterior_{};
    void (*sinal_)(int) = nullptr;
};
