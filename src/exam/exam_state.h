#pragma once

// The exam window's states and what each lets the candidate do, without a window.

#include <QString>

// A paper is answered against the clock ("new") or reviewed after grading ("old").
enum class PaperMode { New, Old };

enum class ExamState {
    Answering,  // the clock runs; answer, move, notes, flags, pause, hand in
    Paused,     // the question area is covered; only 继续考试, 设置 and 桌面
    Ending,     // the hand-in question is open or the paper is being graded
    Reviewing,  // a graded paper: answers, explanations, exam points, notes, voids, export
};

// The question on display, as far as the commands care.
struct ExamQuestion {
    int number = 0;              // its record number (1 = first); 0 for none
    int count = 0;               // questions on the paper
    bool answerShown = true;     // its correct answer may be revealed (not 71..74)
    bool explained = false;      // it has an explanation
    bool hasExamPoints = false;  // K3 names an exam point
};

// Enabled and visible flags of every command, and the texts that follow the state.
struct ExamControls {
    bool handIn = false;       // 交卷
    bool answer = false;       // 答案
    bool exportPaper = false;  // 生成文档
    bool notes = false;        // 笔记
    bool examPoints = false;   // 考点
    bool voiding = false;      // 本题作废 / 取消作废
    bool explanation = false;  // 解析
    bool close = false;        // 关闭
    bool previous = false;     // 上一题
    bool next = false;         // 下一题
    bool answerPad = false;
    bool numberPad = false;
    bool pauseShown = false;  // 暂停考试 / 继续考试
    bool pause = false;
    bool flagShown = false;  // 标记
    bool flag = false;
    bool reviewTime = false;  // the time area shows 用时 and 得分 instead of the clock
    QString pauseCaption;
    QString title;  // 正在答卷 / 查阅试卷
};

ExamControls examControls(ExamState state, const ExamQuestion& question);
