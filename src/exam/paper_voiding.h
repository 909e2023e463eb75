#pragma once

// Voiding a question while a graded paper is reviewed: the mark goes on the paper row and
// on the question's tab_answ row, so the question is never drawn for a later paper.

class Dataset;
class TDM1;

// Whether the question on the current row of `paper` is voided (F1 = 1).
bool isVoided(const Dataset& paper);

// Voids the question on the current row of `paper` (Cn1Query_exam): paper row F1 := 1,
// E2 := "zero"; its tab_answ row F1 := 1, E2 := "zero". One transaction; the question
// query (dm.Cn1Query_tm), when open, follows. Raises DbError with nothing changed.
void voidPaperQuestion(TDM1& dm, Dataset& paper);

// Cancels the void: paper row F1 := 0 and E2 emptied; its tab_answ row F1 := 0 and E2
// left at "zero" (the question still counts as answered before). A question the user
// entered (id "US...") gets F1 = 2 back in both rows instead of 0. One transaction.
void unvoidPaperQuestion(TDM1& dm, Dataset& paper);
