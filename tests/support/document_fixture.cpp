#include "document_fixture.h"

namespace testsupport {

std::string EventRequestXml(const EventFixture& event) {
  return R"(<evento versao="1.00"><infEvento Id="ID)" + event.tpEvento + event.chNFe +
         R"(01"><cOrgao>35</cOrgao><tpAmb>)" + event.tpAmb +
         "</tpAmb><CNPJ>05570714000825</CNPJ><chNFe>" + event.chNFe +
         "</chNFe><dhEvento>2024-03-05T10:00:00-03:00</dhEvento><tpEvento>" + event.tpEvento +
         "</tpEvento><nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento>"
         R"(<detEvento versao="1.00"><descEvento>Cancelamento</descEvento>)"
         "<nProt>135240000000001</nProt><xJust>Pedido cancelado pelo cliente</xJust></detEvento>"
         "</infEvento></evento>";
}

std::string EventResultXml(const EventFixture& event) {
  std::string xml = R"(<retEvento versao="1.00"><infEvento><tpAmb>)" + event.tpAmb +
                    "</tpAmb><verAplic>SP_EVENTOS_PL_100</verAplic><cOrgao>35</cOrgao><cStat>" +
                    event.cStat + "</cStat><xMotivo>Evento registrado</xMotivo>";
  if (event.resultNamesEvent) {
    xml += "<chNFe>" + event.chNFe + "</chNFe><tpEvento>" + event.tpEvento +
           "</tpEvento><nSeqEvento>1</nSeqEvento>";
  }
  return xml + "<dhRegEvento>2024-03-05T10:00:05-03:00</dhRegEvento><nProt>" + event.nProt +
         "</nProt></infEvento></retEvento>";
}

std::string ProcessedEventXml(const EventFixture& event) {
  return R"(<procEventoNFe versao="1.00">)" + EventRequestXml(event) + EventResultXml(event) +
         "</procEventoNFe>";
}

std::string EventBatchAnswerXml(const std::vector<EventFixture>& events,
                                const std::string& batchStatus) {
  std::string xml = R"(<retEnvEvento versao="1.00"><idLote>1</idLote><tpAmb>1</tpAmb>)"
                    "<verAplic>SP_EVENTOS_PL_100</verAplic><cOrgao>35</cOrgao><cStat>" +
                    batchStatus + "</cStat><xMotivo>Lote de Evento Processado</xMotivo>";
  for (const EventFixture& event : events) {
    xml += EventResultXml(event);
  }
  return xml + "</retEnvEvento>";
}

std::string ProtocolXml(const ProtocolFixture& protocol) {
  return R"(<protNFe versao="4.00"><infProt Id="ID)" + protocol.nProt + R"("><tpAmb>)" +
         protocol.tpAmb + "</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><chNFe>" + protocol.chNFe +
         "</chNFe><dhRecbto>2024-03-05T09:08:00-03:00</dhRecbto><nProt>" + protocol.nProt +
         "</nProt><cStat>" + protocol.cStat +
         "</cStat><xMotivo>Situação da NF-e</xMotivo></infProt></protNFe>";
}

std::string StatusAnswerXml(const StatusAnswerFixture& answer) {
  return R"(<retConsSitNFe versao="4.00"><tpAmb>)" + answer.tpAmb +
         "</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><cStat>" + answer.cStat +
         "</cStat><xMotivo>Situação da NF-e</xMotivo><cUF>35</cUF>"
         "<dhRecbto>2024-04-01T08:00:00-03:00</dhRecbto><chNFe>" +
         answer.chNFe + "</chNFe>" + answer.held + "</retConsSitNFe>";
}

std::string SummaryXml(const std::string& chNFe, const std::string& dhEmi, const std::string& vNF) {
  return R"(<resNFe versao="1.01"><chNFe>)" + chNFe +
         "</chNFe><CNPJ>05570714000825</CNPJ><xNome>Empresa Teste Ltda</xNome><IE>1</IE><dhEmi>" +
         dhEmi + "</dhEmi><tpNF>1</tpNF><vNF>" + vNF +
         "</vNF><dhRecbto>2024-03-05T09:08:00-03:00</dhRecbto><nProt>135240000000001</nProt>"
         "<cSitNFe>1</cSitNFe></resNFe>";
}

std::string EventSummaryXml(const std::string& chNFe, const std::string& tpEvento) {
  return R"(<resEvento versao="1.00"><cOrgao>35</cOrgao><CNPJ>05570714000825</CNPJ><chNFe>)" +
         chNFe + "</chNFe><dhEvento>2024-03-05T10:00:00-03:00</dhEvento><tpEvento>" + tpEvento +
         "</tpEvento><nSeqEvento>1</nSeqEvento><xEvento>Cancelamento</xEvento>"
         "<dhRecbto>2024-03-05T10:00:05-03:00</dhRecbto><nProt>135240000000017</nProt>"
         "</resEvento>";
}

std::string FormerCancellationXml(const std::string& chNFe, const std::string& cStat,
                                  const std::string& nProt) {
  return R"(<procCancNFe versao="2.00"><cancNFe versao="2.00"><infCanc Id="ID)" + chNFe +
         R"("><tpAmb>1</tpAmb><xServ>CANCELAR</xServ><chNFe>)" + chNFe +
         "</chNFe><nProt>135100000000001</nProt><xJust>Pedido cancelado pelo cliente</xJust>"
         R"(</infCanc></cancNFe><retCancNFe versao="2.00"><infCanc><tpAmb>1</tpAmb>)"
         "<verAplic>SP_NFE_PL_006</verAplic><cStat>" +
         cStat + "</cStat><xMotivo>Cancelamento de NF-e homologado</xMotivo><cUF>35</cUF><chNFe>" +
         chNFe + "</chNFe><dhRecbto>2010-12-02T16:59:41</dhRecbto><nProt>" + nProt +
         "</nProt></infCanc></retCancNFe></procCancNFe>";
}

std::string NfeDocument(const std::string& rootMarkup, NamespaceForm form) {
  std::string root = rootMarkup;
  root.insert(root.find_first_of(" />", 1), std::string(" xmlns=\"") + kNfeNamespace + "\"");
  return InNamespaceForm(R"(<?xml version="1.0" encoding="UTF-8"?>)" + root, form);
}

std::string InvoiceWithProtocolXml(const ProtocolFixture& protocol, const std::string& appended,
                                   NamespaceForm form) {
  InvoiceFixture invoice;
  invoice.chNFe = protocol.chNFe;
  invoice.protocol = ProtocolXml(protocol) + appended;
  invoice.namespaceForm = form;
  return AuthorisedInvoiceXml(invoice);
}

}  // namespace testsupport
