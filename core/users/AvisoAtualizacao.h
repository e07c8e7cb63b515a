#pragma once
#include "core/users/JanelaProgresso.h"

// "Aguarde. Atualizando ..." over a table upgrade: shown from the first step
// that changes the tables, closed however the upgrade ends.
class TAvisoAtualizacao {
public:
    explicit TAvisoAtualizacao(const JanelaProgresso& Progresso) : progresso_(Progresso) {}
    TAvisoAtualizacao(const TAvisoAtualizacao&) = delete;
    TAvisoAtualizacao& operator=(const TAvisoAtualizacao&) = delete;
    ~TAvisoAtualizacao() { Fecha(); }

    void Mostra(int Posicao)
    {
        mostrado_ = true;
        progresso_.mostra(QStringLiteral("Aguarde. Atualizando ..."), Posicao);
    }
    // Whether a step showed it (the tables changed).
    bool Mostrado() const { return mostrado_; }
    void Fecha()
    {
        if (mostrado_)
            progresso_.fecha();
        mostrado_ = false;
    }

private:
    const JanelaProgresso& progresso_;
    bool mostrado_ = false;
};
