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
        ativo_ = setrlimit(RLIMIT_FSIZE, &novo) == 0;
    }
    ~LimiteDeArquivo()
    {
        setrlimit(RLIMIT_FSIZE, &anterior_);
        std::signal(SIGXFSZ, sinal_);
    }
    LimiteDeArquivo(const LimiteDeArquivo&) = delete;
    LimiteDeArquivo& operator=(const LimiteDeArquivo&) = delete;
    // Whether the limit took hold.
    bool Ativo() const { return ativo_; }

private:
    rlimit anterior_{};
    bool ativo_ = false;
    void (*sinal_)(int) = nullptr;
};
