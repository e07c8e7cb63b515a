#pragma once
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

// What the main window says of the ended calls that wait for the database (a
// full disk, a database that is away): while any waits, that they do and why,
// for as long as they wait; once the last of them is stored, that they were
// and when, for DuracaoGravadasMs. The failure itself is told once, as a
// notice of the terminal; this is the state that lasts.
class TAvisoGravacaoChamadas {
public:
    static constexpr int DuracaoGravadasMs = 10 * 60 * 1000;

    struct Estado {
        QString Texto;     // empty: nothing to say
        QString Detalhe;   // the failures in full, for the text's tip
        bool Alerta = false;
        bool operator==(const Estado&) const = default;
    };
    using TExibicao = std::function<void(const Estado&)>;

    // After a try of the waiting calls: whether it failed (Falhas says
    // why), how many entries still wait (a live call and the PBX's ticket of
    // it are two until they are joined in the log) and whether some of them
    // are not in the journal (SoNaMemoria: the program must not end).
    void Tentativa(bool Falhou, int Restantes, bool SoNaMemoria, const QStringList& Falhas);
    // More calls joined the waiting ones without a try.
    void Aguardam(bool SoNaMemoria);
    // A new run of the program: nothing said yet.
    void Reinicia();
    const Estado& Atual() const { return estado_; }
    // Where the state goes at each change (the main window's status bar).
    void DefineExibicao(TExibicao Exibicao) { exibicao_ = std::move(Exibicao); }

private:
    void aguardando(bool SoNaMemoria);
    void muda(Estado Novo);

    Estado estado_;
    TExibicao exibicao_;
    bool esperando_ = false;
    QString motivo_;
    QString falhas_;
    std::unique_ptr<QTimer> apaga_;
};

TAvisoGravacaoChamadas& AvisoGravacaoChamadas();
