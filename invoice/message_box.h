#pragma once

namespace invoice {

// The forms of the run's modal boxes, valued as their flags: caption "Alerta" with the
// information icon and OK, "Aviso" with the warning icon and OK, "Confirme" with the question
// icon and Yes and No.
enum class BoxKind : int {
  InformationOk = 64,
  WarningOk = 48,
  QuestionYesNo = 36,
};

// What the user answered a box, valued as the system answers it.
enum class BoxAnswer : int {
  Ok = 1,
  Yes = 6,
  No = 7,
};

}  // namespace invoice
