#pragma once
#include "core/link/Buffer.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <memory>

// Records the 54 spoken prompts of the PBX's voice chip: the PBX records slot
// n while the computer plays prompt file n into it.
class TGravacaoISD {
public:
    static constexpr int Mensagens = 54;
    static constexpr quint8 Parar = 255;

    // The prompt files, slot 0 to 53, in the folder given.
    static QStringList Arquivos(const QString& Pasta);
    // The same files as they are on disk, their names matched without regard
    // to case; each must be a WAVE file, else Erro says that the folder is
    // missing or names the first file that is missing or is no WAVE (nothing
    // is recorded then) and the list is empty.
    static QStringList LocalizaArquivos(const QString& Pasta, QString& Erro);
    // Records these files instead (54 of them).
    void DefineArquivos(const QStringList& Arquivos);
    // The record command: opcode 0xB1 with the slot (or 255 to stop); no
    // answer awaited.
    static std::unique_ptr<TBuffer> MontaGravacao(quint8 Mensagem);

    struct Servicos {
        std::function<void(const QString& Arquivo)> Toca;
        std::function<bool()> Tocando;
        std::function<qint64()> Posicao;      // ms
        std::function<qint64()> Duracao;      // ms
        std::function<void()> Interrompe;
        std::function<quint8()> EstadoLink;
        std::function<bool(std::unique_ptr<TBuffer>)> Envia;
        std::function<void(const QString&)> Status;
    };

    explicit TGravacaoISD(Servicos S, QString Pasta = QStringLiteral("Mensagens"));

    // GravaMensagemISD: sent only while the link is up.
    void GravaMensagemISD(quint8 Mensagem);
    // The link is up: only then can the PBX record anything.
    bool PodeGravar() const { return s_.EstadoLink && s_.EstadoLink() != 0; }
    // "&Gravar": slot 0 played and recorded; the caller starts its timer at
    // Intervalo().
    void Inicia();
    // One timer tick; false when the recording finished (stop the timer).
    bool Passo();
    // "&Parar".
    void Cancela();

    int Slot() const { return slot_; }
    int Intervalo() const { return intervalo_; }
    bool Ativa() const { return ativa_; }

private:
    void Status(const QString& Texto);

    Servicos s_;
    QStringList arquivos_;
    int slot_ = 0;
    int intervalo_ = 10;
    bool ativa_ = false;
};
