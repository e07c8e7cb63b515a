#pragma once
#include <QString>
#include <functional>

// The progress window of long database jobs, as the logic sees it (it links
// no window): the windows' side fills it with the shared progress window.
// Empty functions show nothing.
struct JanelaProgresso {
    std::function<void(const QString& Texto, int Posicao)> Mostra;
    std::function<void()> Fecha;

    void mostra(const QString& texto, int posicao) const
    {
        if (Mostra) {
            Mostra(texto, posicao);
        }
    }
    void fecha() const
    {
        if (Fecha) {
            Fecha();
        }
    }
};
