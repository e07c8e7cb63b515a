#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>

class TBuffer;
class TComunicacao;
class TfrmComunicacao;

// The link that carries PBX commands: the PBX over IP when that setting is
// on, else the serial link, of the communication object alive; none outside
// its life.
TComunicacao* ComunicacaoPabx();
// Queues a finished frame on ComunicacaoPabx; false when there is no link or
// the link is stopped.
bool EnviaPabx(std::unique_ptr<TBuffer> Buffer);
// The same for a sender that follows its frame: the frame's Numero, or nothing
// when the link did not take it; and whether that frame still waits in the queue.
std::optional<quint64> EnviaPabxNumerado(std::unique_ptr<TBuffer> Buffer);
bool NaFilaPabx(quint64 Numero);

// Command builders of the link. Each answers what the queue answered.
bool SolicitaConexao();                         // 0xA8 00 01 02, answer 0x81
bool SolicitaProgramacoes();                    // 0x90 00: the whole programming dump
bool EnviaPosInstalacao();                      // 0x9D 00
bool VerificaInstalacao();                      // 0x9F code, extension; answer 0x83 (AvisaNaoInstalado)
bool CancelaProgramacao();                      // 0x92 FE CF; answer 0x83
bool EnviaDataHora();                           // 0x82 the computer's date and time, one try
// The frame of a programming packet, finished: opcode 0x92, or 0x9C for an
// extension command; answer 0x83. The packet goes through its 0xFF end mark,
// then two zero bytes: whole when it ends with the mark (an extension index
// may hold a 0xFF byte), through its first mark when it has room after it.
// VekError when the packet does not fit a frame.
std::unique_ptr<TBuffer> QuadroProgramacao(const QByteArray& Dados, quint8 Opcode);
bool EnviaProgramacao(const QByteArray& Dados, quint8 Opcode);
bool ReiniciaPabx();                            // 0x92 the packet of code 0 with "1#"
bool AtendeVoiceMail(bool Atende);              // 0xA1; answer 0x83
bool DerrubaChamada(quint16 Ramal);             // 0xA2; answer 0x83
// The cut frame alone, finished, for a caller that follows its answer by the frame's Numero.
std::unique_ptr<TBuffer> QuadroDerrubaChamada(quint16 Ramal);
bool LeVariavelPabx(quint16 Endereco, quint8 LerBytes, quint8 Offset);  // 0xAB
bool SolicitaBilhetes();                        // 0xAD 00
bool EnviaAgendaPabx(quint8 Posicao, const QString& Numero);           // 0xAE; answer 0x83
// The phone-book frame alone, finished, for a caller that follows its answer by the frame's Numero.
std::unique_ptr<TBuffer> QuadroAgendaPabx(quint8 Posicao, const QString& Numero);

// The link's own answers (0x81, 0x83) into its router.
void RegistraQuadrosEnlace(TfrmComunicacao& Link);
// Answers a trunk's caller number (0x93) with its forwarding extension (0x9B),
// 300 ms later on Link; called by the owner of that frame.
void RespondeIdentificacao(const TBuffer& Buffer, TfrmComunicacao& Link);
// 0x81: the PBX's model, firmware and whether this station is installed.
void TrataConexao(const TBuffer& Buffer, TfrmComunicacao& Link);
// 0x83: acknowledgement of the link's head, taken to the request that waits
// for it; one that none waits for is counted on Link.
void TrataConfirmacao(const TBuffer& Buffer, TfrmComunicacao& Link);
// The answer to an installation check (0x9F): a station the PBX does not
// know is warned, after the frame is dealt with.
void AvisaNaoInstalado(const TBuffer& Resposta);

// The firmware text of a connection answer: "V%d.%2.2d", or "V%d.%d.%d"
// when that reads as a number above 515.
QString TextoVersaoFirmware(quint8 Maior, quint8 Menor);
